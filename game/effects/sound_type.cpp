/*
 * Translates between sound types and the names content uses, through one table indexed by the
 * enum's value. Both directions read that table, so a type and its name stay a pair as long as the
 * table follows the enum's order.
 */
#include "game/effects/sound_type.h"

#include <array>

#include "game/framework/enum_names.h"

namespace rv {

namespace {

// Position is meaning here: entry 69 must be the name of the member with value 69, SFX_Home_Clock.
// A surplus entry fails to compile, but a shortfall compiles and leaves empty names at the end, so
// extend the enum, the count and this table together.
constexpr std::array<std::string_view, kSoundTypeCount> kNames = {
    "SFX_BGM_Home", "SFX_BGM_Map", "SFX_BGM_Game", "SFX_BGM_GMStart",
    "SFX_BGM_Title", "SFX_General_BackButton", "SFX_General_CompleteScene", "SFX_Home_AirCondition",
    "SFX_Home_AlarmClock", "SFX_Home_ClickRelic", "SFX_Home_EnterPaint", "SFX_Home_PC",
    "SFX_Home_PickUp", "SFX_Home_PutDown", "SFX_Home_AutoPutDown", "SFX_Home_ResetPosition",
    "SFX_Home_ToMap", "SFX_Home_Book", "SFX_Home_DeskLamp", "SFX_Home_Duck",
    "SFX_Home_FrameShake", "SFX_Home_LightOff", "SFX_Home_LightOn", "SFX_Home_RubiksCube",
    "SFX_Home_WindowClose", "SFX_Home_WindowOpen", "SFX_Map_Dinosaur", "SFX_Map_Buddha",
    "SFX_Map_CarBeep", "SFX_Map_EnterLevel", "SFX_Map_ToHome", "SFX_Map_TreeShake",
    "SFX_Map_Whale", "SFX_Paint_Painting", "SFX_Paint_ResetColor", "SFX_Paint_ShowDetail",
    "SFX_Paint_SwitchColor", "SFX_Paint_SwitchSize", "SFX_Discovery_01_CutLeaf", "SFX_Discovery_01_Cut",
    "SFX_Discovery_02_BreakIce", "SFX_Discovery_02_Break", "SFX_Discovery_03_BreakStone", "SFX_Discovery_EnterEntrance",
    "SFX_Discovery_EntranceFound", "SFX_Dig_01_Dirt", "SFX_Dig_01_Shovel", "SFX_Dig_02_Ice",
    "SFX_Dig_02_PickAxe", "SFX_Dig_03_Stone", "SFX_Dig_PickUp", "SFX_Clean_AllClean",
    "SFX_Clean_GiveTool", "SFX_Clean_ToolChange", "SFX_Clean_01_AirGun", "SFX_Clean_01_Awl",
    "SFX_Clean_Brush", "SFX_Clean_PieceClean", "SFX_Clean_02_AddPotion", "SFX_Clean_02_EnoughPotion",
    "SFX_Clean_02_PressButtonWasher", "SFX_Clean_02_WaterFill", "SFX_Clean_02_WaterGun", "SFX_Repair_Attached",
    "SFX_Repair_Confetti", "SFX_Repair_Sponge", "SFX_Repair_WrongAttach", "SFX_General_Negative",
    "SFX_Home_Skateboard", "SFX_Home_Clock", "SFX_General_Animation", "SFX_General_Animation2",
};

}  // namespace

// Unknown's value lies far outside the table, so it takes the out-of-range path.
std::string_view SoundTypeName(ESoundType type) { return EnumMemberName(kNames, type); }

// Linear, case-sensitive search over the 72 names.
ESoundType SoundTypeFromName(std::string_view name) { return EnumMemberFromName<ESoundType>(kNames, name); }

}  // namespace rv
