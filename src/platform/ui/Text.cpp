/*
 * Shows a label's state as its text in double quotes, without escaping.
 */
#include "platform/ui/Text.h"

namespace hedgerow {

std::string Text::State() const { return "\"" + text + "\""; }

}  // namespace hedgerow
