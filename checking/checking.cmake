# The window-free heart of sentence checking: the check entry, both engine
# clients, the sentence records and the close procedure. The main bar window
# implements MainBarView and calls into it.
add_library(vm_checking STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CheckSteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CloseProcedure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineAnswer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineWaitTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalEngineClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalEngineRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopedRequestDeadline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentenceCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SentenceRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebEngineClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebEngineExchange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebEngineReach.cpp
)
target_link_libraries(vm_checking PUBLIC
  vm_checkcodes vm_requests vm_settings vm_services vm_skin vm_process vm_startup vm_platform
  Qt6::Core)
