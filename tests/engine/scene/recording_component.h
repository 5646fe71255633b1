#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine::scene::testing {

// Entries like "a.Start", in the order the hooks ran.
using Journal = std::vector<std::string>;

// Writes every hook it receives to a journal; optional actions run inside Update and OnDestroy.
class RecordingComponent : public Component {
public:
    RecordingComponent(Journal& journal, std::string tag)
        : _journal(journal), _tag(std::move(tag)) {}

    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    bool isRecordingFrames = true;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        if (isRecordingFrames) {
            Write("Update");
        }
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override {
        if (isRecordingFrames) {
            Write("LateUpdate");
        }
    }
    void OnRectTransformDimensionsChange() override { Write("Size"); }
    void OnDestroy() override {
        Write("OnDestroy");
        if (onDestroy) {
            onDestroy();
        }
    }

private:
    void Write(const char* hook) { _journal.push_back(_tag + "." + hook); }

    Journal& _journal;
    std::string _tag;
};

}  // namespace engine::scene::testing
