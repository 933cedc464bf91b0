#include "UpdatesModel.h"

std::unique_ptr<UpdatesModel> UpdatesModel::live(UserDefaults& defaults)
{
    Q_UNUSED(defaults);
    return nullptr;
}

Async<> UpdatesModel::evaluate()
{
    co_return;
}
