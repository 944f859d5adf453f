# cmake -DFOLDER=<page folder> -P list_sizes.cmake writes index.sizes.json
# there: the sizes in bytes of the files the page downloads with its progress
# bar. Browsers count a compressed download's bytes as they come out
# uncompressed, and cannot know that total in advance.
set(entries "")
foreach(name index.wasm index.data)
  if(EXISTS "${FOLDER}/${name}")
    file(SIZE "${FOLDER}/${name}" size)
    list(APPEND entries "\"${name}\": ${size}")
  endif()
endforeach()
list(JOIN entries ", " body)
file(WRITE "${FOLDER}/index.sizes.json" "{${body}}\n")
