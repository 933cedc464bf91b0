#include <QCoreApplication>
#include <gtest/gtest.h>

// Worker results and network replies come back through the Qt event loop, so the
// tests run inside an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
