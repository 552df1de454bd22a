#pragma once
#include "app/ground.h"
