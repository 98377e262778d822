# The error statistics and the stored sentences of one error code, without
# windows: reading the catalogue and the learner's records, and the pages
# (rows in, HTML out). The windows are in ui/errstats.cmake.
add_library(vm_errstats STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ErrListPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrSentencePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorStatistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LikePattern.cpp
)
target_link_libraries(vm_errstats PUBLIC vm_services vm_platform Qt6::Core)
vm_program_library(vm_errstats)
