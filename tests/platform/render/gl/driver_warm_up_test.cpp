// The driver's early start-up on its thread never outlives the device that
// began it: a program that ends before it draws (a refused option) must not
// leave the driver starting while the driver's own exit handlers run.
#include "platform/render/gl/driver_warm_up.h"
#include "platform/render/gl/gl_device.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DriverWarmUpTest, ADeviceThatNeverOpenedWaitsForItsWarmUpWhenItGoes) {
  testing_support::UseHeadlessDrivers();
  {
    platform::gl::Device device;
    device.StartOpening(/*headless=*/true);
  }
  EXPECT_FALSE(platform::gl::DriverWarmingUp());
}

}  // namespace
