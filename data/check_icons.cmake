# Fails unless ICON_DIR (a hicolor theme folder) holds apps/indexer.png at every size of SIZES,
# each a PNG of exactly that many pixels square, and the scalable apps/indexer.svg.
# Run as: cmake -DICON_DIR=data/icons/hicolor "-DSIZES=16;32" -P check_icons.cmake
if(NOT EXISTS "${ICON_DIR}/scalable/apps/indexer.svg")
  message(FATAL_ERROR "${ICON_DIR}/scalable/apps/indexer.svg is missing")
endif()
foreach(size IN LISTS SIZES)
  set(png "${ICON_DIR}/${size}x${size}/apps/indexer.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "${png} is missing")
  endif()
  # The signature (8 bytes), the IHDR chunk's length and type (8), then width and height as
  # 32-bit big-endian numbers.
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 24 8 chunk)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452"
     OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png} is not a ${size}x${size} PNG (${width}x${height})")
  endif()
endforeach()
list(LENGTH SIZES count)
message(STATUS "the icon is there as SVG and as PNG at ${count} sizes")
