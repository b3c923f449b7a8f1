#pragma once
// Reference counting. An object starts with one reference held by whoever created it;
// autorelease() hands that reference to the pool, which drops it at the end of the
// frame. A node added to a parent is retained by it and released when removed.

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; deletes the object when none is left.
  void release();
  // Hands one reference to the current autorelease pool; returns this.
  Ref* autorelease();
  unsigned getReferenceCount() const { return m_referenceCount; }

 protected:
  Ref();

 private:
  unsigned m_referenceCount = 1;
};

class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();
  void addObject(Ref* object);
  // Releases every object handed to the pool (the director does this once per frame).
  void clear();
  size_t size() const { return m_objects.size(); }
  bool contains(const Ref* object) const;

 private:
  std::vector<Ref*> m_objects;
  std::vector<Ref*> m_draining;
};

// Retains a new value and releases the old one.
template <typename T>
void safeAssign(T*& slot, T* value) {
  if (slot == value) return;
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}

}  // namespace engine
