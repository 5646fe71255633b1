/*
 * Holds the app's current language and tells subscribers when it changes. The one instance sits in
 * an app-wide slot and is built on the first Instance() call, where the constructor picks a
 * starting language and hands it to SetLanguage, the same path that later changes take.
 * SetLanguage updates the field, then stores the value, then raises the event, so a subscriber
 * that asks Language() already gets the new one.
 */
#include "localization/now_language.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "localization/device_language.h"
#include "platform/storage/stored_settings.h"

namespace localization {

namespace {

struct InstanceSlot {
    std::unique_ptr<NowLanguage> instance;
    std::function<LanguageId()> deviceLanguage;
};

InstanceSlot& Slot() {
    return engine::core::ServiceSlots::App().Get<InstanceSlot>();
}

}  // namespace

NowLanguage& NowLanguage::Instance() {
    InstanceSlot& slot = Slot();
    if (!slot.instance) {
        std::function<LanguageId()> device = slot.deviceLanguage;
        if (!device) {
            device = &DeviceLanguage::Current;
        }
        slot.instance.reset(new NowLanguage(device));
    }
    return *slot.instance;
}

void NowLanguage::ResetInstance(std::function<LanguageId()> deviceLanguage) {
    InstanceSlot& slot = Slot();
    // References handed out by earlier Instance() calls end here; callers have to ask for the
    // instance again.
    slot.instance.reset();
    slot.deviceLanguage = std::move(deviceLanguage);
}

NowLanguage::NowLanguage(const std::function<LanguageId()>& deviceLanguage)
    : _possibleLanguages{LanguageId::English, LanguageId::Russian, LanguageId::Portuguese,
                         LanguageId::Spanish} {
    auto& settings = platform::storage::StoredSettings::Instance();
    LanguageId chosen = _possibleLanguages.front();
    if (settings.HasKey(LanguageKey)) {
        // The stored number is cast unchecked, so it may match no enumerator; IsPossible is what
        // keeps such a value out.
        auto stored = static_cast<LanguageId>(settings.GetInt(LanguageKey));
        if (IsPossible(stored)) {
            chosen = stored;
        }
    } else {
        LanguageId device = deviceLanguage();
        if (IsPossible(device)) {
            chosen = device;
        }
    }
    SetLanguage(chosen);
}

bool NowLanguage::IsPossible(LanguageId language) const {
    return std::find(_possibleLanguages.begin(), _possibleLanguages.end(), language) !=
           _possibleLanguages.end();
}

void NowLanguage::SetLanguage(LanguageId value) {
    if (value == _language) {
        return;
    }
    _language = value;
    Store(value);
    OnLanguageChange.Raise(value);
}

int NowLanguage::PossibleIndexOf(LanguageId language) const {
    auto found = std::find(_possibleLanguages.begin(), _possibleLanguages.end(), language);
    // Positions count from 0: Russian gives 1, Spanish gives 3.
    return found == _possibleLanguages.end() ? -1
                                             : static_cast<int>(found - _possibleLanguages.begin());
}

void NowLanguage::SetLanguageAtPossibleIndex(int index) {
    // Valid indexes are 0 to 3. The −1 that PossibleIndexOf returns for an unlisted language is
    // refused here as well.
    if (index < 0 || static_cast<size_t>(index) >= _possibleLanguages.size()) {
        throw std::out_of_range("Language dropdown index " + std::to_string(index) +
                                " is beyond the selectable languages");
    }
    SetLanguage(_possibleLanguages[static_cast<size_t>(index)]);
}

void NowLanguage::Store(LanguageId value) {
    // A store that cannot be written must not take the choice away for this run.
    try {
        // The enum's number is what gets saved, so renumbering LanguageId would change the meaning
        // of choices already stored.
        platform::storage::StoredSettings::Instance().SetInt(LanguageKey,
                                                             static_cast<int32_t>(value));
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
        engine::core::Analytics::ReportUnhandledException(error);
    }
}

}  // namespace localization
