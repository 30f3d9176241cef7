/*
 * Picks one of a label's own texts by language name and copies it to the text component of the
 * same object. The choice comes from one static name shared by the instances, so changing that
 * name reaches them at their next frame without a call. The localisation service plays no part
 * here.
 */
#include "language/LocalizationGeneric.h"

#include "platform/ui/Text.h"

namespace hedgerow {

// The match is exact and case-sensitive, so "english" gives nullptr. The pointer leads into this
// component and must not outlive it.
const std::string* LocalizationGeneric::TextFor(const std::string& language) const {
  if (language == "English") return &englishText;
  if (language == "Arabic") return &arabicText;
  if (language == "Chinese") return &ChineseText;
  if (language == "French") return &FrenchText;
  if (language == "German") return &germanText;
  if (language == "Hindi") return &hindiText;
  if (language == "Japanese") return &JapaneseText;
  if (language == "Korean") return &koreanText;
  if (language == "Portuguese") return &PortugueseText;
  if (language == "Russian") return &RussianText;
  if (language == "Spanish") return &SpanishText;
  return nullptr;
}

void LocalizationGeneric::Frame() {
  // Looked up anew on every frame, so an object without a text component is simply passed over.
  Text* label = GetComponent<Text>();
  const std::string* text = TextFor(selectedLanguage);
  // A name outside the table leaves the label as it is.
  if (label && text) label->text = *text;
}

void LocalizationGeneric::Reflect(TypeBuilder<LocalizationGeneric>& b) {
  b.Field("englishText", &LocalizationGeneric::englishText)
      .Field("arabicText", &LocalizationGeneric::arabicText)
      .Field("ChineseText", &LocalizationGeneric::ChineseText)
      .Field("FrenchText", &LocalizationGeneric::FrenchText)
      .Field("germanText", &LocalizationGeneric::germanText)
      .Field("hindiText", &LocalizationGeneric::hindiText)
      .Field("JapaneseText", &LocalizationGeneric::JapaneseText)
      .Field("koreanText", &LocalizationGeneric::koreanText)
      .Field("PortugueseText", &LocalizationGeneric::PortugueseText)
      .Field("RussianText", &LocalizationGeneric::RussianText)
      .Field("SpanishText", &LocalizationGeneric::SpanishText);
}

}  // namespace hedgerow
