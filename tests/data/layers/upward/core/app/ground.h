#pragma once
// A ground header that reaches up into whole-project work: the check refuses it.
#include "project/top.h"
