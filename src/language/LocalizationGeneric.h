#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// A label that carries its own text for each of the eleven languages and shows, every frame, the
// one of selectedLanguage on the Text of its object.
class LocalizationGeneric : public Component {
 public:
  // Process-wide. Nothing in the game changes it yet, so these labels show their English text.
  static inline std::string selectedLanguage = "English";
  std::string englishText = "eng";
  std::string arabicText = "eng";
  std::string ChineseText = "eng";
  std::string FrenchText = "eng";
  std::string germanText = "eng";
  std::string hindiText = "eng";
  std::string JapaneseText = "eng";
  std::string koreanText = "eng";
  std::string PortugueseText = "eng";
  std::string RussianText = "eng";
  std::string SpanishText = "eng";

  void Frame() override;

  // The text for a language of the table, or nullptr for any other name.
  const std::string* TextFor(const std::string& language) const;

  static void Reflect(TypeBuilder<LocalizationGeneric>& b);
};

}  // namespace hedgerow
