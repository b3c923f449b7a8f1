#pragma once
// A single-line text-entry box: a placeholder while empty, a maximum length, an
// optional lower-case mode and a callback when the player confirms (Enter).

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class Label;

class TextField : public Node {
 public:
  static TextField* create(const std::string& placeholder, const std::string& fontPath, float width);
  ~TextField() override;
  bool init() override;
  void setPlaceholder(const std::string& text);
  void setMaxLength(int characters) { m_maxLength = characters; }
  void setLowerCase(bool lower) { m_lowerCase = lower; }
  const std::string& getText() const { return m_text; }
  void setText(const std::string& text);
  // Starts or stops taking keyboard text (SDL text input).
  void attachWithIME();
  void detachWithIME();
  bool isAttached() const { return m_attached; }
  // The field that takes typed text now (at most one), or null.
  static TextField* getAttached();
  // Characters (not bytes) in the text.
  int getCharacterCount() const;
  std::function<void(const std::string&)> onConfirm;

  // Entry points of the platform layer (and of tests).
  void insertText(const std::string& utf8);
  void deleteBackward();
  void confirm();

 protected:
  TextField() = default;
  void refreshLabel();
  Label* m_label = nullptr;  // child: the text, or the placeholder while empty
  std::string m_fontPath;
  float m_width = 0;
  std::string m_text, m_placeholder;
  int m_maxLength = 64;
  bool m_lowerCase = false;
  bool m_attached = false;
};

}  // namespace engine
