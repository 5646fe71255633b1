/*
 * Builds a scene that pages can be shown in and lets a test steer it by hand. The fixture's
 * constructor sets up the pools; a page made with Simple or Overlay takes a container from the
 * matching pool in its own constructor and gives it back in Dispose. Calls from the stack reach
 * JournalPage, which records them and passes them to the real page class, so what is tested is the
 * real behaviour. A test then moves time forward through the harness and reads the journal or the
 * container. The order of the fixture's members matters, because they are destroyed from the last
 * to the first.
 */
#pragma once

// A small page system for tests: a camera, a canvas pool, and two page classes (full-screen and
// popup) whose containers are bare rectangles with a canvas group and a real animator. Each page
// writes its calls of the stack's operations into a shared journal ("A.Enter", "B.Show(A)"), so
// the tests can read the step orders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/overlay_page_animator.h"
#include "app/page_stack.h"
#include "app/pooled_elements_container.h"
#include "app/simple_page_animator.h"
#include "app/ui_base_page.h"
#include "app/ui_overlay_page.h"
#include "app/ui_pages_controller.h"
#include "app/ui_simple_page.h"
#include "engine/core/app_context.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_group.h"
#include "support/engine_harness.h"
#include "widgets/pool_slot.h"

namespace app::testing {

using Journal = std::vector<std::string>;

// The containers of both test page classes; counts its resets.
class TestContainer : public PooledElementsContainer<TestContainer> {
public:
    int resetCount = 0;
    void ToBaseState() override {
        PooledElementsContainer::ToBaseState();
        // Counted after the base reset has returned, so a reset that throws is not counted.
        ++resetCount;
    }
};

// The slide is the longer of the two animations, and FinishAnimations relies on that: 2 * 0.4 +
// 0.1 = 0.9 seconds also covers a fade that reverses (0.4).
inline constexpr float kSlideDuration = 0.4f;
inline constexpr float kFadeDuration = 0.2f;
inline constexpr float kWidth = 1080;

// Show: from the right edge in; hide: out to the left; linear, so positions are easy to read.
inline AnchoredPositionAnimationParameters SlideParameters() {
    auto linear = engine::tween::AnimationCurve::Linear(0, 0, 1, 1);
    // Each set holds the start, the duration, two curves and the end. A show runs x from 1080 to
    // 0, so after 0.1 of its 0.4 seconds it stands at 810; a hide runs from 0 to -1080 and stands
    // at -270 after the same time.
    return {{{kWidth, 0}, kSlideDuration, linear, linear, {0, 0}},
            {{0, 0}, kSlideDuration, linear, linear, {-kWidth, 0}}};
}

inline CanvasGroupAnimationParametes FadeParameters() {
    auto linear = engine::tween::AnimationCurve::Linear(0, 0, 1, 1);
    // The show takes alpha from 0 to 1 and the hide from 1 to 0, so both are at 0.5 after 0.1
    // seconds.
    return {{0, kFadeDuration, linear, 1}, {1, kFadeDuration, linear, 0}};
}

// Logs every stack call, then does what the base class does.
template <class TBase>
class JournalPage : public TBase {
public:
    // The container is taken here and not when the page is shown, so a page that is never shown
    // still occupies one until Dispose. The journal is kept by reference and must outlive the
    // page.
    JournalPage(PageStack& stack, widgets::IPool<TestContainer>& pool, std::string name,
                Journal& journal)
        : TBase(stack), _name(std::move(name)), _journal(journal), _container(&pool.GetFree()) {
        this->InitializeProperties(*_container);
    }

    const std::string& Name() const { return _name; }
    TestContainer& Container() const { return *_container; }

    // Here and in the overrides below, the entry is written before the base call. Whatever the
    // base class sets off in turn therefore lands after it in the journal, and the entries read in
    // the order of the calls.
    void CurrentPageShow(UIBasePage* previous) override {
        Write("Show(" + NameOf(previous) + ")");
        TBase::CurrentPageShow(previous);
    }
    void CurrentPageHide(UIBasePage* previous) override {
        Write("Hide(" + NameOf(previous) + ")");
        TBase::CurrentPageHide(previous);
    }
    void OnPageStackEnter() override {
        Write("Enter");
        TBase::OnPageStackEnter();
    }
    void OnPageInStackOrderChange(bool isLast) override {
        Write(isLast ? "Last" : "NotLast");
        TBase::OnPageInStackOrderChange(isLast);
    }
    void OnPageStackExit() override {
        Write("Exit");
        TBase::OnPageStackExit();
    }
    void PlayShowAnimation() override {
        Write("PlayShow");
        TBase::PlayShowAnimation();
    }
    void PlayHideAnimation() override {
        Write("PlayHide");
        TBase::PlayHideAnimation();
    }
    void Dispose() override {
        // A second call must stop here: it would add another "Dispose" entry and free a container
        // that another page may have taken from the pool since.
        if (this->IsDisposed()) {
            return;
        }
        Write("Dispose");
        TBase::Dispose();
        // Freed last, because the base class may still work on the container while it disposes of
        // the page.
        _container->SetFree();
    }

private:
    // The two page classes are unrelated instantiations of the template, so each needs its own
    // cast. A null page fails both casts and gives "none", which is how the first page of a stack
    // shows up, as in "A.Show(none)".
    static std::string NameOf(UIBasePage* page) {
        auto* named = dynamic_cast<JournalPage<UISimplePage>*>(page);
        if (named != nullptr) {
            return named->Name();
        }
        auto* overlay = dynamic_cast<JournalPage<UIOverlayPage>*>(page);
        return overlay != nullptr ? overlay->Name() : "none";
    }
    void Write(const std::string& what) { _journal.push_back(_name + "." + what); }

    std::string _name;
    Journal& _journal;
    TestContainer* _container;
};

using SimpleTestPage = JournalPage<UISimplePage>;
using OverlayTestPage = JournalPage<UIOverlayPage>;

// Both pools hold the same container type, so each gets a slot of its own. With a shared slot, a
// simple page could be handed a container that fades instead of sliding.
struct SimplePoolSlot {
    static inline widgets::PoolSlot<TestContainer> Pool;
};
struct OverlayPoolSlot {
    static inline widgets::PoolSlot<TestContainer> Pool;
};

class SimpleTestPool : public BasePool<TestContainer> {
public:
    SimpleTestPool() : BasePool(SimplePoolSlot::Pool) {}
};
class OverlayTestPool : public BasePool<TestContainer> {
public:
    OverlayTestPool() : BasePool(OverlayPoolSlot::Pool) {}
};
class TestCreator : public BaseCreator<TestContainer> {};

class PageSystemFixture : public ::testing::Test {
protected:
    PageSystemFixture() {
        using engine::scene::SceneObject;
        SceneObject& camera = SceneObject::Create("PageCamera");
        auto& cameraForCanvas = camera.AddComponent<engine::ui::CanvasCamera>();

        SceneObject& canvases = SceneObject::Create("PageCanvases");
        // Has to be set before the page pools are added, since AddPagePool copies this pointer
        // into them.
        canvasPool = &canvases.AddComponent<CanvasPool>();
        auto& canvasCreator = canvases.AddComponent<CanvasCreator>();
        canvasCreator.cameraForCanvas = &cameraForCanvas;
        canvasCreator.canvasTemplate = [](SceneObject* parent) -> SceneObject& {
            SceneObject& root = SceneObject::Create("PageCanvas", parent);
            root.AddComponent<engine::ui::Canvas>();
            root.AddComponent<CanvasForPage>();
            return root;
        };

        // The two templates differ in their animator: containers of simple pages slide, those of
        // overlay pages fade.
        simplePool =
            &AddPagePool<SimpleTestPool>("SimplePages", [](SceneObject* parent) -> SceneObject& {
                SceneObject& root = SceneObject::Create("SimpleContainer", parent);
                root.AddComponent<engine::ui::CanvasGroup>();
                root.AddComponent<SimplePageAnimator>(SlideParameters());
                root.AddComponent<TestContainer>();
                return root;
            });
        overlayPool =
            &AddPagePool<OverlayTestPool>("OverlayPages", [](SceneObject* parent) -> SceneObject& {
                SceneObject& root = SceneObject::Create("OverlayContainer", parent);
                root.AddComponent<engine::ui::CanvasGroup>();
                root.AddComponent<OverlayPageAnimator>(FadeParameters());
                root.AddComponent<TestContainer>();
                return root;
            });
        SceneObject::Create("PagesController").AddComponent<UIPagesController>();
    }

    // This body runs before the members are destroyed, so pages let go here still find the engine,
    // their containers and the journal alive.
    ~PageSystemFixture() override {
        PageStack::ResetMainPageStack();
        UIBasePage::ForgetPagesAwaitingDisposal();
    }

    template <class TPool>
    TPool& AddPagePool(const std::string& name, engine::scene::Template containerTemplate) {
        engine::scene::SceneObject& object = engine::scene::SceneObject::Create(name);
        TPool& pool = object.AddComponent<TPool>();
        pool.canvasPool = canvasPool;
        // The creator sits on the same scene object as the pool it makes containers for.
        object.AddComponent<TestCreator>().containerTemplate = std::move(containerTemplate);
        return pool;
    }

    // Makes a new page on each call, with its own container, even for a name used before. The page
    // is not on the stack yet: the test has to show it.
    std::shared_ptr<SimpleTestPage> Simple(const std::string& name,
                                           PageStack& stack = PageStack::MainPageStack()) {
        return std::make_shared<SimpleTestPage>(stack, *simplePool, name, journal);
    }
    // Has no default stack, so the caller has to say which one the popup belongs to.
    std::shared_ptr<OverlayTestPage> Overlay(const std::string& name, PageStack& stack) {
        return std::make_shared<OverlayTestPage>(stack, *overlayPool, name, journal);
    }

    // Runs frames until every page animation has ended: a slide that reverses runs up to twice
    // the way.
    void FinishAnimations() { harness.AdvanceTime(2 * kSlideDuration + 0.1); }

    static int SortingOrderOf(const TestContainer& container) {
        // Needs a container that has a canvas at this moment, as the pointers are followed
        // unchecked.
        return container.Canvas()->Canvas()->SortingOrder();
    }

    Journal journal;  // outlives the scene, whose teardown may still write into it
    // The main stack, the pool slots and every other app-wide object of the test; goes after
    // the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    // These three point at components of scene objects and own nothing; they must not be used once
    // the engine has been reset.
    CanvasPool* canvasPool = nullptr;
    SimpleTestPool* simplePool = nullptr;
    OverlayTestPool* overlayPool = nullptr;
};

}  // namespace app::testing
