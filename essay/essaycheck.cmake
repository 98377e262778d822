# The window-free heart of essay practice: the sentence splitter, the essay
# check, its engine clients and the engine-page upload, the essay record and
# the hand-in. The essay window and the main bar implement EssayWindowView
# and EssayBarView and call into it.
add_library(vm_essay STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EngineHtmUpload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayEngineClients.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayHandIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssaySentenceRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssaySplitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitTickPause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayBarView.h
  ${CMAKE_CURRENT_LIST_DIR}/EssayCheckState.h
  ${CMAKE_CURRENT_LIST_DIR}/EssayWindowView.h
)
target_link_libraries(vm_essay PUBLIC vm_checking vm_account vm_requests vm_http vm_platform Qt6::Core)
