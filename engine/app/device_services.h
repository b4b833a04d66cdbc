#pragma once
// What the game asks of the device: its language, where to keep files,
// whether the internet can be reached, opening a link in the browser and
// quitting. One implementation lives in each world as a system:
//
//     if (auto* device = eng::DeviceServices::of(world)) {
//         std::string tag = device->languageTag();   // "ChineseSimplified" or "zh_CN"
//         device->openLink("https://example.org/privacy");
//     }
//
// The desktop build installs one over the real machine (engine/platform);
// headless runs and tests install FixedDeviceServices with the answers they want.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world_system.h"

namespace eng {

class World;

class DeviceServices : public WorldSystem {
public:
    // The language the player asked for by name (a language member such as
    // "English" or "ChineseSimplified"), else the system locale tag as the
    // system spells it ("zh_CN", "fr_FR"); empty when neither says anything.
    virtual std::string languageTag() const = 0;
    // The folder for the game's persistent files (it may not exist yet).
    virtual std::filesystem::path persistentDataFolder() const = 0;
    virtual bool internetReachable() const = 0;
    // Hands a web link to the browser; false when refused or nothing opened it.
    virtual bool openLink(const std::string& url) = 0;

    // Asks the front-end to end the run after the current frame.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // The world's device services, or null when none is installed.
    static DeviceServices* of(const World& world);

private:
    bool quitRequested_ = false;
};

// Answers that a test (or the headless run) sets; links are recorded, not opened.
class FixedDeviceServices final : public DeviceServices {
public:
    std::string language;
    std::filesystem::path dataFolder;
    bool reachable = false;
    bool linksOpen = true;  // what openLink answers for an acceptable link
    std::vector<std::string> openedLinks;

    std::string languageTag() const override { return language; }
    std::filesystem::path persistentDataFolder() const override { return dataFolder; }
    bool internetReachable() const override { return reachable; }
    // Refuses what the desktop would refuse (anything but a web link).
    bool openLink(const std::string& url) override;
};

// Whether a link may leave the app: http(s) only, no blanks or control
// characters, of a sane length, so that downloaded text cannot start programs.
bool isWebLink(const std::string& url);

}  // namespace eng
