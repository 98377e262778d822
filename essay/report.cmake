# The pages of the essay report and of the first-text view: rows of the
# learner's database in, HTML out, every stored value written escaped.
add_library(vm_essay_report STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EssayReportEntries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayReportPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayReportRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstTextPage.cpp
)
target_link_libraries(vm_essay_report PUBLIC vm_essay vm_essay_topics vm_services vm_platform
                                              Qt6::Core)
vm_program_library(vm_essay_report)
