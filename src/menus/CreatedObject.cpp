/*
 * Animates the icon and count of a new product on a menu layer. Attach has to find the two nodes
 * first; Start then resets the animation and Update runs it until m_Timer reaches 0. The node
 * pointers are borrowed, so the nodes must outlive their use here.
 */
#include "menus/CreatedObject.h"

#include <cstdio>

#include "app/Quillmoor.h"
#include "interface/Interface.h"
#include "menus/Menu.h"

namespace {

float Scaling() { return static_cast<float>(g_GlobalScaling); }

}  // namespace

void c_CreatedObject::Attach(c_Interface* layer, bool drawOnTop) {
  m_Icon = layer->FindButton("CreatedObject");
  m_Number = layer->FindLabel("NumberCreatedObject");
  menus::Show(m_Icon, false);
  menus::Show(m_Number, false);
  if (drawOnTop && m_Icon && m_Icon->getParent() == layer) {
    // Drawn over the rows: the last child of the menu.
    m_Icon->retain();
    const float x = m_Icon->getPositionX(), y = m_Icon->getPositionY();
    // The reference taken above keeps the icon alive while it has no parent.
    layer->removeChild(m_Icon, false);
    layer->addChild(m_Icon);
    m_Icon->setPosition(x, y);
    m_Icon->release();
  }
  m_Timer = 0;
}

void c_CreatedObject::Start(int kind, int total, bool showTotal) {
  const float s = Scaling();
  m_Timer = kDuration;
  menus::ShowIcon(m_Icon, menus::KindIcon(kind), 2);
  menus::Show(m_Number, false);
  if (showTotal && m_Number) {
    char text[32];
    std::snprintf(text, sizeof text, "X %i", total);
    m_Number->setString(text);
    m_Number->setScale(0.5f * s);
    // Update moves the label, so each start puts its height back.
    m_Number->setPosition(m_Number->getPositionX(), 20 * s + static_cast<float>(GetVisibleHeight()) / 2);
    m_Number->setVisible(true);
  }
}

void c_CreatedObject::Update(float dt) {
  if (m_Timer <= 0) return;
  const float s = Scaling();
  m_Timer -= dt;
  // Rates are per second: over 0.8 s the icon's scale grows by about 9.6 * s, the number's goes
  // from 0.5 * s to about 5.3 * s, and the number's y increases by about 168 * s.
  if (m_Icon) m_Icon->setScale(m_Icon->getScale() + dt * 12 * s);
  if (m_Number) {
    m_Number->setScale(m_Number->getScale() + dt * 6 * s);
    m_Number->setPosition(m_Number->getPositionX(), m_Number->getPositionY() + dt * 210 * s);
  }
  if (m_Timer <= 0) {
    m_Timer = 0;
    menus::Show(m_Icon, false);
    menus::Show(m_Number, false);
  }
}
