/*
 * Holds one message in several languages and shows it in the language the app uses now. The list
 * becomes a map once, at construction, while the language is read on each Show, so a kept box
 * follows a language change.
 */
#include "pages/open_mod/native_message_box.h"

#include "engine/core/log.h"
#include "localization/localization_converter.h"
#include "localization/now_language.h"
#include "pages/open_mod/native_message_box_wrapper.h"

namespace pages::open_mod {

using localization::LanguageId;

NativeMessageBox::NativeMessageBox(const std::vector<localization::LocalizedString>& localizedTexts)
    : _localizedTexts(localization::LocalizationConverter::Convert(localizedTexts)) {}

std::string NativeMessageBox::TextFor(LanguageId language) const {
    auto found = _localizedTexts.find(language);
    if (found == _localizedTexts.end()) {
        found = _localizedTexts.find(LanguageId::English);
    }
    return found != _localizedTexts.end() ? found->second : std::string();
}

void NativeMessageBox::Show() const {
    const LanguageId language = localization::NowLanguage::Instance().Language();
    // Checked here rather than by testing TextFor's result, because an empty string could also be
    // a text that was stored empty. With only English stored, any current language passes this
    // check and gets the English text.
    if (_localizedTexts.find(language) == _localizedTexts.end() &&
        _localizedTexts.find(LanguageId::English) == _localizedTexts.end()) {
        engine::core::Log::Error("NativeMessageBox: no text in " +
                                 std::string(localization::ToString(language)) +
                                 " and no English one to fall back on");
        return;
    }
    NativeMessageBoxWrapper::Show(TextFor(language));
}

}  // namespace pages::open_mod
