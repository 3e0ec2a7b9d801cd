// Placeholder until the settings reader lands.
#include "settingsTable.h"

#include <adslib.h>

CSettingsTable gSettings{};

int CSettingsTable::loadSettings(const char*) {
    return RTERROR;
}
void CSettingsTable::storeSetting(const char*, std::int32_t, std::int32_t) {}
int CSettingsTable::findSetting(const char*, std::int32_t*, std::int32_t*) const {
    return 0;
}
int CSettingsTable::updateSetting(const char*, std::int32_t, std::int32_t) {
    return 0;
}
int CSettingsTable::addSetting(const char*, std::int32_t, std::int32_t) {
    return 0;
}
int scanSettingLine(const char*, char*, std::int32_t*, std::int32_t*) {
    return RTERROR;
}
int loadSettings(const char* base) {
    return gSettings.loadSettings(base);
}
int findSetting(const char* name, std::int32_t* first, std::int32_t* second) {
    return gSettings.findSetting(name, first, second);
}
