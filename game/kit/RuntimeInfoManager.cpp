/*
 * Copies device facts into the shared info and raises isReady, which the kit's start-up routine
 * polls before it uses them.
 */
#include "game/kit/RuntimeInfoManager.h"

#include "engine/net/DeviceInfo.h"
#include "game/kit/Storage.h"

namespace game {

engine::Routine RuntimeInfoManager::initRoutine() {
    info.version = engine::DeviceInfo::ApplicationVersion();
    info.deviceModel = engine::DeviceInfo::DeviceModel();
    info.deviceOs = engine::DeviceInfo::OperatingSystem();
    info.language = engine::DeviceInfo::LanguageCode();
    info.idfv = Storage::Data().idfv;
    // Saved only when newly made, so later runs read the same identifier back.
    if (info.idfv.empty()) {
        info.idfv = engine::DeviceInfo::NewUuid();
        Storage::Data().idfv = info.idfv;
        Storage::save();
    }
    info.idfa.clear();
    isReady = true;
    co_return;
}

void RuntimeInfoManager::Reset() {
    isReady = false;
    info = {};
}

}  // namespace game
