// The authentication facade's stand-in has no sign-in service: sign-in and sign-out are refused
// with a warning, so the Facebook and Apple adapters answer a failure at once.
#include <gtest/gtest.h>

#include "apps/standins/FrameworkStandIns.hpp"
#include "backend/account/FacebookService.hpp"
#include "backend/account/SignInWithAppleService.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"

namespace {

TEST(AuthStandInTest, EverySignInIsRefusedAndTheAdaptersAnswerAFailureAtOnce) {
    // Set up before the first call so that it catches the warnings counted below.
    engine::CaptureLogSink log;
    kq::standins::VAuth auth;
    EXPECT_FALSE(auth.SignIn("facebook"));
    EXPECT_FALSE(auth.SignOut("sign_in_with_apple"));
    // One warning for the refused sign-in and one for the refused sign-out.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(auth.FacebookAccessToken(), std::nullopt);
    EXPECT_FALSE(auth.IsSignInWithAppleSupported());
    EXPECT_EQ(auth.SignInWithAppleUserId(), "");

    engine::FrameLoop loop;
    kq::lib::coroutines::CoroutineService coroutines(loop.Routines());
    coroutines.Initialize();
    di::SignalBus bus;
    bus.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
    {
        // The adapters live in an inner scope, so the handler counts on auth are read after both
        // are disposed and destroyed.
        kq::qb::account::FacebookService facebook(bus, auth, coroutines);
        kq::qb::account::SignInWithAppleService apple(auth);
        facebook.Initialize();
        apple.Initialize();
        // Both callbacks append here, and the list is compared without a frame having run, so an
        // answer that came a frame later would be missed.
        std::vector<std::string> answers;
        facebook.Login([&](bool ok, const std::optional<std::string>& token) {
            answers.push_back(std::string("facebook ") + (ok ? "true " : "false ") + token.value_or("none"));
        });
        apple.Login([&](bool ok, const std::optional<std::string>& id) {
            answers.push_back(std::string("apple ") + (ok ? "true " : "false ") + (id ? "'" + *id + "'" : "none"));
        });
        // The two failures differ: Facebook passes no token at all, which prints as none, while
        // Apple passes an id that is present but empty, which prints as a pair of quotes.
        EXPECT_EQ(answers, (std::vector<std::string>{"facebook false none", "apple false ''"}));
        EXPECT_FALSE(facebook.HasPendingCallback());
        // A refused login leaves nothing waiting for the player to come back to the app.
        EXPECT_EQ(bus.SubscriberCount<kq::lib::AppReturnedFromBackgroundSignal>(), 0u);
        EXPECT_FALSE(apple.IsSupported());
        facebook.Dispose();
        apple.Dispose();
    }
    // Dispose has to take the adapters' handlers off, since auth outlives them and would otherwise
    // keep callbacks into destroyed objects.
    EXPECT_EQ(auth.OnSignInSuccess().Count(), 0u);
    EXPECT_EQ(auth.OnSignInFailure().Count(), 0u);
    bus.End();
}

}  // namespace
