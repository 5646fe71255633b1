#pragma once

#include <optional>
#include <vector>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "localization/localized_string.h"
#include "localization/text_localization.h"
#include "pages/open_mod/loading_percents_text.h"
#include "pages/open_mod/native_message_box_localized_messages.h"
#include "pages/open_mod/slider_loading_bar.h"

namespace pages::open_mod {

// The open-mod page's scene holder: five buttons (cancel shares the reload button's row and is
// shown only while loading), the item's name, the progress bar (and a percent label when the
// template has one), the progress line (percent and size), the result line with its three
// texts, and the texts of the message boxes.
// Its template puts it on the root after the elements.
class OpenModPageElementsContainer
    : public app::PooledElementsContainer<OpenModPageElementsContainer> {
public:
    using Texts = std::vector<localization::LocalizedString>;

    struct Elements {
        engine::ui::Button* backButton = nullptr;
        engine::ui::Button* reloadButton = nullptr;
        engine::ui::Button* openAddonButton = nullptr;
        engine::ui::Button* rateUsButton = nullptr;
        engine::ui::Slider* loadingBarSlider = nullptr;
        // May be absent.
        engine::ui::Text* loadingBarPercentsText = nullptr;
        localization::TextLocalization* resultText = nullptr;
        // May be absent.
        engine::ui::Button* cancelButton = nullptr;
        localization::TextLocalization* itemNameText = nullptr;
        localization::TextLocalization* progressText = nullptr;
        // "{received} of {total} MB" per language.
        Texts sizeOfLocalizedText;
        // The same line for files under a megabyte.
        Texts sizeOfKilobytesText;
        Texts waitLocalizedText;
        Texts successLoadingLocalizedText;
        Texts unsuccessLoadingLocalizedText;
        NativeMessageBoxLocalizedMessages messageBoxLocalizedMessages;
    };

    explicit OpenModPageElementsContainer(Elements elements);

    engine::ui::Button& BackButton() const { return *_backButton; }
    engine::ui::Button& ReloadButton() const { return *_reloadButton; }
    engine::ui::Button& OpenAddonButton() const { return *_openAddonButton; }
    engine::ui::Button& RateUsButton() const { return *_rateUsButton; }
    engine::ui::Slider& LoadingBarSlider() const { return *_loadingBarSlider; }
    engine::ui::Text* LoadingBarPercentsText() const { return _loadingBarPercentsText.Get(); }
    localization::TextLocalization& ResultText() const { return *_resultText; }
    engine::ui::Button* CancelButton() const { return _cancelButton.Get(); }
    localization::TextLocalization* ItemNameText() const { return _itemNameText.Get(); }
    localization::TextLocalization* ProgressText() const { return _progressText.Get(); }
    const Texts& SizeOfLocalizedText() const { return _sizeOfLocalizedText; }
    const Texts& SizeOfKilobytesText() const { return _sizeOfKilobytesText; }
    const Texts& WaitLocalizedText() const { return _waitLocalizedText; }
    const Texts& SuccessLoadingLocalizedText() const { return _successLoadingLocalizedText; }
    const Texts& UnsuccessLoadingLocalizedText() const { return _unsuccessLoadingLocalizedText; }
    NativeMessageBoxLocalizedMessages& MessageBoxLocalizedMessages() { return _messages; }

    // Made by the creation step.
    SliderLoadingBar& LoadingBar() { return *_loadingBar; }
    // None when the template has no percent label.
    LoadingPercentsText* PercentsText() { return _percentsText ? &*_percentsText : nullptr; }

    // Base reset; the buttons lose their listeners, the bar goes to 0, the percent label (when
    // there is one) is given 0, the name and progress lines are emptied and cancel is hidden.
    void ToBaseState() override;

protected:
    void Awake() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _backButton;
    engine::scene::ObjectRef<engine::ui::Button> _reloadButton;
    engine::scene::ObjectRef<engine::ui::Button> _openAddonButton;
    engine::scene::ObjectRef<engine::ui::Button> _rateUsButton;
    engine::scene::ObjectRef<engine::ui::Slider> _loadingBarSlider;
    engine::scene::ObjectRef<engine::ui::Text> _loadingBarPercentsText;
    engine::scene::ObjectRef<localization::TextLocalization> _resultText;
    engine::scene::ObjectRef<engine::ui::Button> _cancelButton;
    engine::scene::ObjectRef<localization::TextLocalization> _itemNameText;
    engine::scene::ObjectRef<localization::TextLocalization> _progressText;
    Texts _sizeOfLocalizedText;
    Texts _sizeOfKilobytesText;
    Texts _waitLocalizedText;
    Texts _successLoadingLocalizedText;
    Texts _unsuccessLoadingLocalizedText;
    NativeMessageBoxLocalizedMessages _messages;
    std::optional<SliderLoadingBar> _loadingBar;
    std::optional<LoadingPercentsText> _percentsText;
};

}  // namespace pages::open_mod
