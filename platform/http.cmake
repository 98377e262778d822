# HTTP transport over libcurl: synchronous requests with time-outs, and the
# libcurl set-up every transfer shares.
add_library(vm_http STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CurlTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
)
target_link_libraries(vm_http PUBLIC Qt6::Core PRIVATE PkgConfig::CURL)
