#include "bridges/ZtFixPhoneNameDefine.h"

const std::vector<std::pair<std::string_view, const std::string*>>& ZtFixPhoneNameDefine::All() {
#define VESSA_ZT_ENTRY(name, text) {#name, &ZtFixPhoneNameDefine::name},
    static const std::vector<std::pair<std::string_view, const std::string*>> all = {
        VESSA_ZT_FIX_PHONE_NAMES(VESSA_ZT_ENTRY)};
#undef VESSA_ZT_ENTRY
    return all;
}
