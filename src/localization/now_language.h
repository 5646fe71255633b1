#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "localization/language_id.h"

namespace localization {

// The app's current interface language, kept in the stored settings under "Language".
// Frame thread only.
class NowLanguage {
public:
    static constexpr std::string_view LanguageKey = "Language";

    // Built on first use: the stored language when it is selectable, else English; without a
    // stored one, the device language when it is selectable, else English. The result is
    // always written back.
    static NowLanguage& Instance();
    // The next Instance() is built afresh, asking deviceLanguage (DeviceLanguage::Current when
    // empty) for the device language. Tests, and nothing else: subscribers of the old instance
    // are dropped with it.
    static void ResetInstance(std::function<LanguageId()> deviceLanguage = {});

    NowLanguage(const NowLanguage&) = delete;
    NowLanguage& operator=(const NowLanguage&) = delete;

    // English, Russian, Portuguese, Spanish; the first is the fall-back everywhere.
    const std::vector<LanguageId>& PossibleLanguages() const { return _possibleLanguages; }
    bool IsPossible(LanguageId language) const;

    LanguageId Language() const { return _language; }
    // Nothing happens for the current language. Otherwise the new one is kept, stored, and
    // OnLanguageChange raised. The value is not checked against PossibleLanguages.
    void SetLanguage(LanguageId value);

    // The language's place in PossibleLanguages (what the language dropdowns show), or −1 when
    // it is not selectable.
    int PossibleIndexOf(LanguageId language) const;
    // SetLanguage(PossibleLanguages at index); an index beyond the list is std::out_of_range.
    void SetLanguageAtPossibleIndex(int index);

    engine::core::Event<LanguageId> OnLanguageChange;

private:
    explicit NowLanguage(const std::function<LanguageId()>& deviceLanguage);
    void Store(LanguageId value);

    std::vector<LanguageId> _possibleLanguages;
    // Starts at 0, which is not selectable, so the first SetLanguage always stores.
    LanguageId _language = LanguageId::Afrikaans;
};

}  // namespace localization
