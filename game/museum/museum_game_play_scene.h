#pragma once
// The child's museum room: a wide room picture that scrolls sideways, one
// exhibit per relic standing at the place the child left it, the guide with
// its cart (which brings a newly repaired relic in), and a back-to-map
// button that pulses when the screen has not been touched for a while.
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "game/app/shell/touch_controller.h"
#include "game/app/shell/ui_controller.h"
#include "game/framework/event.h"
#include "game/framework/function.h"
#include "game/framework/timer.h"
#include "game/museum/bexo.h"

namespace eng {
class Button;
}

namespace rv {

class CulturalRelic;
class InteractiveItem;
class MuseumDecoration;
class MuseumItem;
class User;

class MuseumGamePlayScene : public UIController {
public:
    static constexpr std::string_view typeName = "MuseumGamePlayScene";
    static void describe(eng::FieldList& f);

    void Init() override;
    void OnActive() override;
    void OnDeactive() override;
    void OnUpdate() override;

    Bexo* GetBexo() const { return _bexo.get(); }
    MuseumItem* GetMuseumItem(const CulturalRelic* relic) const;
    const std::vector<eng::Ref<MuseumItem>>& MuseumItems() const { return _museumItems; }
    // Scroll to this exhibit (and put the guide below it) when next shown.
    void NeedAdjustPosition(const CulturalRelic* relic);
    // Shows every exhibit the record lists as repaired except `relic`'s,
    // which stays locked until its delivery ends.
    void UnlockedFromData(const User* user, const CulturalRelic* relic);
    // End of a delivery: the relic's exhibit appears; the guide compliments.
    bool UnlockMuseumItem(const CulturalRelic* relic);

    void SetOnItemSelectedCallback(Function<CulturalRelic*> callback);
    void SetOnItemReleasedCallback(Function<MuseumItem*> callback);
    void SetOnItemSelectedToColorCallback(Function<CulturalRelic*> callback);
    void SetBackToLevelCallback(Function<> callback);

    void PlayBexoAnimation(EBexoAnimation animation, float time);
    EBexoAnimation RequestedBexoAnimation() const { return _bexoAnimation; }
    // The room's horizontal scroll (the work room's local x).
    float Scroll() const;
    // How far the room scrolls each way from the centre.
    float ScrollLimit() const;
    // The area of the room in which exhibits may stand (work room local).
    eng::Rect RoomArea() const;
    bool IsButtonPulsing() const { return _pulsing; }
    const std::vector<eng::Ref<MuseumDecoration>>& Decorations() const { return _decorations; }

    // Authored.
    eng::Ref<Bexo> _bexo;
    eng::Ref<eng::SceneObject> _workRoom;
    eng::Ref<eng::SceneObject> _color;
    eng::Ref<eng::Button> _backToLevelButton;
    eng::Ref<eng::Button> _backToLevelLadder;
    eng::Ref<eng::SceneObject> _bubble;
    eng::Ref<eng::SceneObject> _exit;
    std::vector<eng::Ref<eng::SceneObject>> _exitList;
    eng::Ref<eng::SceneObject> _arrow;
    float _idleTime = 15;
    float _bexoIdleTime = 15;

private:
    void OnSelectedCallback(CulturalRelic* relic);
    void OnReleasedCallback(MuseumItem* item);
    void OnSelectedToColorCallback(CulturalRelic* relic);
    void OnBackToLevelButton();
    void OnBackToLevelLadder();
    void BackToLevel();
    void OnSkeletonAnimationFinished();
    void AdjustPosition();
    void SetScroll(float x);
    void UpdateScroll(const std::vector<TouchControlData>& touches, bool itemTaken);
    void UpdateBexoTap(const std::vector<TouchControlData>& touches);
    void UpdateDecorations(const std::vector<TouchControlData>& touches, float dt);
    void UpdateArrow();
    void UpdateDrawOrder();
    void UpdateIdle(const std::vector<TouchControlData>& touches, float dt);
    void UpdatePulse(float dt);
    void StopPulse();
    void StopDizzy();
    bool FingerFree(int id) const;
    // A transition screen still lies over the room.
    bool Covered() const;

    std::vector<eng::Ref<MuseumItem>> _museumItems;
    std::vector<eng::Ref<InteractiveItem>> _interactiveItems;
    std::vector<eng::Ref<MuseumDecoration>> _decorations;
    std::vector<InteractiveItem*> _drawOrder;  // scratch, reused every frame
    Function<CulturalRelic*> _onItemSelectedCallback;
    Function<MuseumItem*> _onItemReleasedCallback;
    Function<CulturalRelic*> _onItemSelectedToColorCallback;
    Function<> _backToLevelCallback;
    eng::Ref<MuseumItem> _culturalRelicUnlocked;
    Timer _timer, _bexoIdleTimer, _idleTimer;
    bool _needAnimationTimer = false;
    EBexoAnimation _bexoAnimation = EBexoAnimation::Unknown;
    BexoFinishedEvent _finished;
    std::vector<TouchControlData> _touches;
    eng::Random _random{0x3E5Eu};

    int _scrollFinger = -1;
    float _scrollFingerStartX = 0;
    float _scrollStart = 0;

    bool _pulsing = false;
    float _pulseTime = 0;
};

}  // namespace rv
