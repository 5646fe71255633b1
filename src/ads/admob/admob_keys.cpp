/*
 * Builds the key set for test mode; the strings are positional and must follow the member order of
 * AdmobKeys.
 */
#include "ads/admob/admob_keys.h"

namespace ads::admob {

AdmobKeys AdmobKeys::TestAdmobKeys() {
    return {
        "ca-app-pub-3940256099942544~3347511713", "ca-app-pub-3940256099942544/6300978111",
        "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/5224354917",
        "ca-app-pub-3940256099942544/2247696110",
    };
}

}  // namespace ads::admob
