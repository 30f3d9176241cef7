/*
 * Holds a label's text, colour and font size as plain public fields and reflects them to scene
 * data under the same names.
 */
#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Widget.h"

namespace hedgerow {

// A text label.
class Text : public Widget {
 public:
  std::string text;
  Color color;
  int fontSize = 14;

  std::string State() const override;

  static void Reflect(TypeBuilder<Text>& b) {
    b.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  }
};

}  // namespace hedgerow
