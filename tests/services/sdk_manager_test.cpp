// The store bridge: the answers each bridge gives, the store names, the
// messages from the Java side, and the start-up calls a device would see.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/app/shell/game_play_statics.h"
#include "game/framework/loaded_world.h"
#include "game/services/hms_sdk.h"
#include "game/services/java_bridge.h"
#include "game/services/none_sdk.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_settings.h"
#include "game/services/uc_game_sdk.h"
#include "tests/services/services_world.h"
#include "tests/support/scenario.h"

namespace rv::test {
namespace {

// A Java side that records what the bridges ask of it. Work posted to the UI
// thread waits until the test runs it.
class RecordingJava : public JavaBridge {
public:
    // Writes its name down when the last reference to it goes, which lets a test see when a bridge
    // lets go of a class or an activity. It points into the recorder's list, so the recorder must
    // outlive its handles.
    struct Handle : JavaObject {
        explicit Handle(std::string n, std::vector<std::string>* released) : name(std::move(n)), released(released) {}
        ~Handle() override { released->push_back(name); }
        std::string name;
        std::vector<std::string>* released;
    };

    // Each lookup returns a handle named after what was asked for, so a recorded call shows which
    // class and field it was made with.
    JavaRef FindClass(std::string_view name) override { return Make(std::string(name)); }
    JavaRef PlayerClass() override { return Make("player"); }
    JavaRef GetStaticObjectField(const JavaRef&, std::string_view field) override { return Make(std::string(field)); }
    // Records the call as class, method and the argument names, with nothing between several
    // arguments. The casts hold only because the bridges can pass back nothing but handles made
    // here.
    void CallStatic(const JavaRef& javaClass, std::string_view method, const std::vector<JavaRef>& args) override {
        std::string call = static_cast<Handle&>(*javaClass).name + "." + std::string(method) + "(";
        for (const JavaRef& arg : args) call += static_cast<Handle&>(*arg).name;
        calls.push_back(call + ")");
    }
    void RunOnUiThread(const JavaRef&, std::function<void()> task) override { uiThread.push_back(std::move(task)); }

    // The queue is moved out before it runs, so a task that posts another adds to a fresh queue
    // and not to the one being walked; the new task waits for the next call. The finished tasks
    // die on return, and the handles they captured go with them.
    void RunUiThread() {
        auto tasks = std::move(uiThread);
        uiThread.clear();
        for (auto& task : tasks) task();
    }

    std::vector<std::string> calls;
    std::vector<std::string> released;
    std::vector<std::function<void()>> uiThread;

private:
    JavaRef Make(std::string name) { return std::make_shared<Handle>(std::move(name), &released); }
};

class StoreBridge : public ::testing::Test {
protected:
    // Both systems are added before the manager, because adding the manager already sets up its
    // bridge, and with a Java side that posts the first call at once. A null Java side stands for
    // running off the device.
    SDKManager& MakeManager(std::shared_ptr<JavaBridge> java = nullptr) {
        world().addSystem<PlatformBridge>(std::move(java));
        ServiceSettings settings;
        settings.promotionBaseAddress = "https://promotion.example";
        world().addSystem<ServiceSettings>(settings);
        return world().createObject(std::string(SDKManager::SCENE_OBJECT_NAME)).addComponent<SDKManager>();
    }
    // A manager with the given bridge instead of the build's own.
    SDKManager& ManagerWith(ESDK sdk) {
        SDKManager& manager = MakeManager();
        world().destroyImmediate(*dynamic_cast<eng::Component*>(manager.Bridge()));
        manager.Init(sdk);
        return manager;
    }
    // Each answer is appended, so comparing the whole list checks the number and order of the
    // answers as well as their values.
    Function<ECheckExitResult> Record() {
        return Function<ECheckExitResult>::Of([this](ECheckExitResult r) { answers.push_back(r); });
    }
    eng::World& world() { return scenario.world(); }

    eng::test::Scenario scenario;
    // Built from the scenario's world, so it must stay declared after the scenario; it is then
    // also destroyed first.
    LoadedWorld::Scope scope{scenario.world()};
    std::vector<ECheckExitResult> answers;
};

TEST_F(StoreBridge, TheBuildUsesTheFirstStoreAndItAnswersQuitAtOnce) {
    SDKManager& manager = MakeManager();
    EXPECT_EQ(manager.GetESDK(), ESDK::HMSSDK);
    EXPECT_NE(manager.object().component<HMSSDK>(), nullptr);
    manager.CheckExit(Record());
    // No frame has run since the question, so the answer was given inside CheckExit itself.
    EXPECT_EQ(answers, std::vector{ECheckExitResult::EXIT});
    EXPECT_FALSE(manager.ExitQuestionPending());
    manager.Init(ESDK::NONE);  // a bridge exists: nothing changes
    EXPECT_EQ(manager.object().component<NoneSDK>(), nullptr);
}

TEST_F(StoreBridge, NoStoreAnswersQuitAtOnceWhateverTheText) {
    SDKManager& manager = ManagerWith(ESDK::NONE);
    manager.CheckExit(Record());
    EXPECT_EQ(answers, std::vector{ECheckExitResult::EXIT});
    EXPECT_EQ(manager.Bridge()->GetECheckExitResult("no"), ECheckExitResult::EXIT);
}

TEST_F(StoreBridge, TheSecondStoreWaitsForItsJavaSideAndOnlyExactEXITQuits) {
    SDKManager& manager = ManagerWith(ESDK::UCGAMESDK);
    manager.CheckExit(Record());
    EXPECT_TRUE(answers.empty()) << "off the device nobody answers";
    EXPECT_TRUE(manager.ExitQuestionPending());
    manager.CheckExit(Function<ECheckExitResult>::Of([](ECheckExitResult) { FAIL() << "a second question is ignored"; }));

    // The answer arrives from another thread and is delivered in the next frame.
    std::thread([this] { PlatformBridge::of(world())->Post("SDKManager", "ExitState", "exit"); }).join();
    // The thread has been joined, so the message is certainly posted by now; the empty list shows
    // that it waits for a frame and is not delivered on the sender's thread.
    EXPECT_TRUE(answers.empty());
    scenario.runFrames(1);
    EXPECT_EQ(answers, std::vector{ECheckExitResult::CANCELED}) << "another case counts as cancelled";

    manager.ExitState("EXIT");  // no question pending: ignored
    EXPECT_EQ(answers.size(), 1u);
    manager.CheckExit(Record());
    // Goes through the same queue as the answer and arrives in the same frame, but must not be
    // taken for one.
    PlatformBridge::of(world())->Post("SDKManager", "OutPutLog", "a line from Java");
    PlatformBridge::of(world())->Post("SDKManager", "ExitState", "EXIT");
    scenario.runFrames(1);
    EXPECT_EQ(answers, (std::vector{ECheckExitResult::CANCELED, ECheckExitResult::EXIT}));
}

TEST_F(StoreBridge, StoreNamesAndLanguagesMakeTheListAddress) {
    SDKManager& manager = MakeManager();
    // The language is static and would carry over into later tests, so it is put back at the end.
    const ELanguage before = GamePlayStatics::_language;
    GamePlayStatics::_language = ELanguage::English;
    manager.SetESDK(ESDK::Unknown);
    EXPECT_EQ(manager.GetStoreUrl(), "https://promotion.example/api/v1/promotion/en/") << "no store named yet";
    manager.SetESDK(ESDK::UCGAMESDK);
    EXPECT_EQ(manager.GetStoreUrl(), "https://promotion.example/api/v1/promotion/en/9game");
    // The same value gave an empty store name above. Now it keeps 9game, so the result depends on
    // the order of these calls.
    manager.SetESDK(ESDK::Unknown);
    EXPECT_EQ(manager.GetStoreUrl(), "https://promotion.example/api/v1/promotion/en/9game") << "the last name stays";
    manager.SetESDK(ESDK::NONE);
    EXPECT_EQ(manager.GetStoreUrl(), "https://promotion.example/api/v1/promotion/en/googleplay");
    GamePlayStatics::_language = ELanguage::ChineseSimplified;
    manager.SetESDK(ESDK::HMSSDK);
    EXPECT_EQ(manager.GetStoreUrl(), "https://promotion.example/api/v1/promotion/cn/hicloud");
    GamePlayStatics::_language = before;
}

TEST_F(StoreBridge, OnTheDeviceTheFirstStoreStartsOverSeveralFramesAndReleasesItsHandles) {
    auto java = std::make_shared<RecordingJava>();
    SDKManager& manager = MakeManager(java);
    // No frame has run yet: the SDKInit call is posted while the manager is being created.
    java->RunUiThread();
    EXPECT_EQ(java->calls, std::vector<std::string>{"com.vorlandia.relicvale.Main.SDKInit(currentActivity)"});
    scenario.runFrames(1);  // the end of the first frame
    java->RunUiThread();
    ASSERT_EQ(java->calls.size(), 2u);
    EXPECT_EQ(java->calls[1], "com.vorlandia.relicvale.Main.Connect(currentActivity)");
    // Together with the 0.2 s below this makes 5.1 s, so the two checks stand just before and just
    // after the 5 s mark.
    scenario.runSeconds(4.9f);
    java->RunUiThread();
    EXPECT_EQ(java->calls.size(), 2u) << "the update check waits 5 s";
    scenario.runSeconds(0.2f);
    java->RunUiThread();
    ASSERT_EQ(java->calls.size(), 3u);
    EXPECT_EQ(java->calls[2], "com.vorlandia.relicvale.Main.CheckUpdate(currentActivity)");

    // Forgets the handles dropped during start-up, so that the list holds only what the shutdown
    // releases.
    java->released.clear();
    // Destroying the manager posts one last call to the UI thread. That task still holds the class
    // and the activity, so just the player goes now and the other two follow once the task has
    // run, three in all.
    world().destroyImmediate(manager.object());
    EXPECT_EQ(java->released, std::vector<std::string>{"player"}) << "the class and activity wait for the last call";
    java->RunUiThread();
    EXPECT_EQ(java->calls.back(), "com.vorlandia.relicvale.Main.SDKUninit()");
    EXPECT_EQ(java->released.size(), 3u);
}

// The whole path from key to quit. The first store answers inside CheckExit, so the frame that
// sees the key released is also the one that asks to quit. Press and release each need their own
// frame, or the change would go unseen.
TEST(StoreBridgeOnTheStartScreen, TheBackKeyQuitsInTheSameFrame) {
    TestServer server;
    ServicesWorld world(server, "English", false);
    ASSERT_TRUE(world.loaded()) << world.screens.error();
    world.screens.scenario().runSeconds(1);
    world.screens.scenario().input().setBackKey(true);
    world.screens.scenario().runFrames(1);
    world.screens.scenario().input().setBackKey(false);
    world.screens.scenario().runFrames(1);
    EXPECT_TRUE(world.screens.device().quitRequested()) << "the release asks the bridge, which answers quit at once";
}

}  // namespace
}  // namespace rv::test
