#pragma once
// Widget tests need one QApplication for the whole program. gtest_main owns main(), so the
// application lives in a global test environment; it runs offscreen unless told otherwise.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace tv::test {

class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace tv::test
