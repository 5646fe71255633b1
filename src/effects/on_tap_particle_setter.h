#pragma once

#include "effects/particle_pool.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/canvas_camera.h"

namespace effects {

// Starts a pooled effect wherever the primary pointer goes down, unless time stands still
// (a full-screen ad is up). The tap becomes a world point through the camera, pushed along the
// world's forward axis by the camera's near clip plane distance so that it lies in front of it.
// The scene set-up adds one for the whole run.
class OnTapParticleSetter : public engine::scene::Component {
public:
    // ---- set by templates ----
    engine::scene::ObjectRef<engine::ui::CanvasCamera> camera;
    engine::scene::ObjectRef<ParticlePool> particlePool;

protected:
    void Update() override;

private:
    bool _isMissingReported = false;
};

}  // namespace effects
