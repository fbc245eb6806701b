#pragma once

#include "data/data_module.h"
#include "import/run_context.h"
#include "import/run_observer.h"

namespace paytrans {

// One import run over the data module's exchange tables and target
// database: the preparation, the passes, and the end ("Готово!!!" with the
// button enabled). Throws Failure when the run ends with an error; the end
// step then does not happen.
void Import(DataModule& dataModule, RunContext& context, RunObserver& observer);

}  // namespace paytrans
