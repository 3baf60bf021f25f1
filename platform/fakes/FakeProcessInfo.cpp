#include "FakeProcessInfo.h"
