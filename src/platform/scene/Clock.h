#pragma once

namespace ember {

// The frame clocks of one world. Game time runs scaled, real time does not.
struct Clock {
    double time = 0;  // game seconds since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    // At most this many fixed steps run in one frame; time beyond them is dropped, so a frame
    // that falls behind (or a tiny fixed step, or a huge time scale) cannot make the next frames
    // ever longer. The shipped clocks stay far below it: 0.3333 s x time scale 100 / 0.02 s is
    // 1667 steps in the slowest windowed frame, 84 in a headless one.
    int maximumFixedStepsPerFrame = 2000;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Read access to the current world's clock, as game code uses it.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace ember
