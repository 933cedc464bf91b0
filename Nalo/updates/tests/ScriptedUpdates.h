#pragma once
#include "MemoryUserDefaults.h"
#include "TestScheduler.h"
#include "UpdatesModel.h"

#include <QStringList>

#include <chrono>
#include <memory>

// An updates model over a controller whose check takes a second of virtual time and
// answers what the test says; the wall clock is fixed and the schedule recorded.
struct ScriptedUpdates {
    ScriptedUpdates()
    {
        UpdateController::Actions actions;
        actions.check = [this]() -> Async<UpdateResult> {
            ++checks;
            co_await clock.sleep(std::chrono::seconds(1));
            co_return nextResult;
        };
        actions.now = [this] { return now; };
        actions.schedule = [this](Date date, std::function<void()>) { scheduled.append(date); };
        actions.open = [this](const QString& package) {
            opened.append(package);
            return opens;
        };
        actions.verify = [this](const QString&, const AppcastItem&) { return packageIntact; };
        model = std::make_unique<UpdatesModel>(std::make_unique<UpdateController>(std::move(actions), defaults, clock));
    }

    // Runs a check to its end with `result`.
    void checkWith(UpdateResult result)
    {
        nextResult = std::move(result);
        model->startCheckNow();
        clock.advanceUntil([&] { return !model->checking() && checks > 0; }, std::chrono::minutes(1));
    }
    static UpdateResult ready()
    {
        AppcastItem item;
        item.build = 57;
        item.shortVersion = QStringLiteral("1.4.2");
        item.length = 10;
        return UpdateResult::ready(item, QStringLiteral("/staged/Amvi-1.4.2.deb"));
    }

    TestScheduler clock;
    MemoryUserDefaults defaults;
    Date now = Date::fromSecondsSince1970(1'800'000'000);
    int checks = 0;
    UpdateResult nextResult = UpdateResult::upToDate();
    bool packageIntact = true;
    bool opens = true;  // what the desktop answers when handed a package
    QList<Date> scheduled;
    QStringList opened;
    std::unique_ptr<UpdatesModel> model;
};
