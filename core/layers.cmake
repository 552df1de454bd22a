# The layers of the core, bottom first. Each folder may include its own
# headers and those of the folders named on its row, never a folder above it:
# a row names only folders listed before it, so the includes form no cycle.
# core/CMakeLists.txt builds the folders in this order, and the test
# core_folders_keep_their_layers fails on any include this table does not allow.
set(BRAIDOR_CORE_LAYERS
  "common:"
  "app:common"
  "params:app common"
  "mbus:params app common"
  "tables:mbus params app common"
  "compiler:tables mbus params app common"
  "descriptors:tables mbus params app common"
  "update:tables params app common"
  "project:compiler descriptors update tables mbus params app common")
