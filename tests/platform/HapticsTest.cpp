#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/Device.h"

using namespace ember;

// Runs with or without a haptic device (a build server has none): the record is the same.
TEST(Device, VibrateRecordsEveryDurationInOrder) {
    Device::ClearVibrations();
    Device::Vibrate(40);
    Device::Vibrate(0);
    Device::Vibrate(-5);
    Device::Vibrate(1LL << 40);  // longer than SDL can express; must not turn into "forever"
    Device::Vibrate(40);
    EXPECT_EQ(Device::Vibrations(), (std::vector<long long>{40, 0, -5, 1LL << 40, 40}));

    Device::ClearVibrations();
    EXPECT_TRUE(Device::Vibrations().empty());
    Device::Shutdown();
    Device::Vibrate(15);  // opens again after a shutdown
    EXPECT_EQ(Device::Vibrations(), (std::vector<long long>{15}));
    Device::Shutdown();
    Device::ClearVibrations();
}
