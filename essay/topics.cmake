# The window-free side of the topic chooser, the own-topic dialog and the
# essay list: the assignment list, the learner's topics and essays, the
# pages (rows in, HTML out), the pages' links, deletion, export and the
# hand-in. The windows (ui/topics.cmake) implement the views and call it.
add_library(vm_essay_topics STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AssignmentList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayCollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayListPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayPageText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayTopicPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayTopicRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayUploadRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EssayWindowHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OwnTopic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TopicChooser.cpp
)
target_link_libraries(vm_essay_topics PUBLIC vm_essay vm_account vm_browser vm_requests vm_services
                                             vm_settings vm_platform Qt6::Core)
vm_program_library(vm_essay_topics)
