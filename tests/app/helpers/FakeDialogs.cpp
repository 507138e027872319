// (FakeDialogs is header-only; this file keeps the helper list non-empty.)
#include "FakeDialogs.h"
