#pragma once
// The frame-rate display: a component beside a text label that shows the
// measured frame rate, refreshed every 0.2 s, followed by a line of extra
// text from its updator (a plain singleton the game may specialise).
//
//   class GameDebugInfo : public DebugInfoUpdator<GameDebugInfo> { ... };
//   object.addComponent<DebugInfo<GameDebugInfo>>();
#include <cstdio>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/framework/singleton.h"

namespace rv {

template <class T>
class DebugInfoUpdator : public Singleton<T> {
public:
    virtual ~DebugInfoUpdator() = default;
    // Called once per frame before the text is read.
    virtual void Update() {}
    const std::string& GetDebugInfo() const { return _debugInfo; }

protected:
    std::string _debugInfo;
};

template <class T>
class DebugInfo : public eng::Component {
public:
    // The text shown last.
    const std::string& ShownText() const { return _shown; }

protected:
    void start() override {
        _label = object().template component<eng::Text>();
        if (!_label) eng::log::warning("debug", "the frame-rate display on '" + object().name() + "' has no text label");
        _timeLeft = _fpsMeasurePeriod;
    }

    void update() override {
        const eng::Time& time = world().time();
        const float frameTime = time.deltaTime();
        _timeLeft -= frameTime;
        // A frame of no time (paused game) says nothing about the rate.
        if (frameTime > 0) _accumulator += time.timeScale() / frameTime;
        ++_frames;
        if (_timeLeft <= 0) {
            char rate[48];
            std::snprintf(rate, sizeof rate, "FPS: %.1f", static_cast<double>(_accumulator / _frames));
            _fpsText = rate;
            _accumulator = 0;
            _frames = 0;
            _timeLeft = _fpsMeasurePeriod;
        }
        T& updator = T::Instance();
        updator.Update();
        _shown = _fpsText + "\n" + updator.GetDebugInfo();
        if (eng::Text* label = _label.get()) label->text = _shown;
    }

private:
    float _fpsMeasurePeriod = 0.2f;
    float _timeLeft = 0;
    float _accumulator = 0;
    int _frames = 0;
    std::string _fpsText;
    std::string _shown;
    eng::Ref<eng::Text> _label;
};

}  // namespace rv
