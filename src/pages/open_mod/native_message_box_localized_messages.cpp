/*
 * Hands out the page's system message boxes, each built on first request. The getters differ only
 * in which slot and which list of texts they pass to Cached, so the two must belong together.
 */
#include "pages/open_mod/native_message_box_localized_messages.h"

namespace pages::open_mod {

const NativeMessageBox& NativeMessageBoxLocalizedMessages::Cached(
    std::optional<NativeMessageBox>& box, const Texts& texts) {
    // Texts changed after the first request have no effect, as a filled slot is not built again.
    // If the constructor throws, the slot stays empty and the next request tries once more.
    if (!box) {
        box.emplace(texts);
    }
    // The reference points into this object's own member, so it must not outlive the object.
    return *box;
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::DiskIsFullMessageBox() {
    return Cached(_diskIsFullMessageBox, diskIsFullMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::NoAccsesMessageBox() {
    return Cached(_noAccsesMessageBox, noAccsesMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::InternalErrorMessageBox() {
    return Cached(_internalErrorMessageBox, internalErrorMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::ConnectionErrorMessageBox() {
    return Cached(_connectionErrorMessageBox, connectionErrorMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::UnknownErrorMessageBox() {
    return Cached(_unknownErrorMessageBox, unknownErrorMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::DamagedDownloadMessageBox() {
    return Cached(_damagedDownloadMessageBox, damagedDownloadMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::FileDeletedOrMovedMessageBox() {
    return Cached(_fileDeletedOrMovedMessageBox, fileDeletedOrMovedMessageBoxLocalizedStrings);
}

const NativeMessageBox& NativeMessageBoxLocalizedMessages::MineNotInstallMessageBox() {
    return Cached(_mineNotInstallMessageBox, mineNotInstallMessageBoxLocalizedStrings);
}

}  // namespace pages::open_mod
