#include "engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() { ++m_referenceCount; }

void Ref::release() {
  assert(m_referenceCount > 0);
  if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
  if (object) m_objects.push_back(object);
}

void AutoreleasePool::clear() {
  // Releasing may delete objects whose destructors autorelease others: those wait for
  // the next drain rather than being released in this one.
  m_draining.swap(m_objects);
  for (Ref* object : m_draining) object->release();
  m_draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
