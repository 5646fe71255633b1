#pragma once

#include <optional>
#include <vector>

#include "localization/localized_string.h"
#include "pages/open_mod/native_message_box.h"

namespace pages::open_mod {

// The texts of the open-mod page's eight system message boxes (template data); each box is
// built from its list the first time it is asked for and kept.
class NativeMessageBoxLocalizedMessages {
public:
    using Texts = std::vector<localization::LocalizedString>;

    Texts diskIsFullMessageBoxLocalizedStrings;
    Texts noAccsesMessageBoxLocalizedStrings;
    Texts internalErrorMessageBoxLocalizedStrings;
    Texts connectionErrorMessageBoxLocalizedStrings;
    Texts unknownErrorMessageBoxLocalizedStrings;
    Texts damagedDownloadMessageBoxLocalizedStrings;
    Texts fileDeletedOrMovedMessageBoxLocalizedStrings;
    Texts mineNotInstallMessageBoxLocalizedStrings;

    // The load ended with DiskFull, NoAccess, InternalError, ConnectionError, UnknownError.
    const NativeMessageBox& DiskIsFullMessageBox();
    const NativeMessageBox& NoAccsesMessageBox();
    const NativeMessageBox& InternalErrorMessageBox();
    const NativeMessageBox& ConnectionErrorMessageBox();
    // Also an opening that failed for an unclassified reason.
    const NativeMessageBox& UnknownErrorMessageBox();
    // The load ended with DamagedDownload: the file arrived, twice, not as the index gives it.
    const NativeMessageBox& DamagedDownloadMessageBox();
    // Opening found no file at the loaded path.
    const NativeMessageBox& FileDeletedOrMovedMessageBox();
    // Opening found no application for the file: the game is not installed.
    const NativeMessageBox& MineNotInstallMessageBox();

private:
    static const NativeMessageBox& Cached(std::optional<NativeMessageBox>& box, const Texts& texts);

    std::optional<NativeMessageBox> _diskIsFullMessageBox;
    std::optional<NativeMessageBox> _noAccsesMessageBox;
    std::optional<NativeMessageBox> _internalErrorMessageBox;
    std::optional<NativeMessageBox> _connectionErrorMessageBox;
    std::optional<NativeMessageBox> _unknownErrorMessageBox;
    std::optional<NativeMessageBox> _damagedDownloadMessageBox;
    std::optional<NativeMessageBox> _fileDeletedOrMovedMessageBox;
    std::optional<NativeMessageBox> _mineNotInstallMessageBox;
};

}  // namespace pages::open_mod
