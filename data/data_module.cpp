#include "data/data_module.h"

namespace paytrans {

DataModule::DataModule(Settings settings, ExchangeTables exchange, std::unique_ptr<FbConnection> tolm)
    : settings_(std::move(settings)), exchange_(std::move(exchange)), tolm_(std::move(tolm)) {}

std::unique_ptr<DataModule> DataModule::Create(const Settings& settings) {
  ExchangeTables exchange = ExchangeTables::Open(settings.exchangeFolder);
  auto tolm = FbConnection::Open(ConnectionParams{settings.server, settings.user, settings.password});
  for (const char* table : kTargetTables) tolm->CheckTable(table);
  return std::unique_ptr<DataModule>(new DataModule(settings, std::move(exchange), std::move(tolm)));
}

}  // namespace paytrans
