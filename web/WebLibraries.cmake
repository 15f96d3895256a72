# The libraries of the browser build, as the targets the native build finds:
# Bullet and SDL2 built for WebAssembly by web/deps.sh (OSTREL_WEB_PREFIX),
# the header-only libraries from the system's own packages, and WebGL 2
# through the compiler's own GL library.
set(OSTREL_WEB_PREFIX "" CACHE PATH "Folder where web/deps.sh installed Bullet and SDL2")
foreach(lib libBulletDynamics.a libBulletCollision.a libLinearMath.a libSDL2.a)
  if(NOT EXISTS "${OSTREL_WEB_PREFIX}/lib/${lib}")
    message(FATAL_ERROR "OSTREL_WEB_PREFIX (\"${OSTREL_WEB_PREFIX}\") holds no lib/${lib}; "
      "web/deps.sh builds it and prints the folder to pass")
  endif()
endforeach()

# The system's include folder also holds the host's C library, which must not
# shadow the WebAssembly one: the header-only libraries are seen through a
# folder of links that holds them alone.
set(OSTREL_WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${OSTREL_WEB_HEADERS})
foreach(dir glm nlohmann CLI)
  if(NOT IS_DIRECTORY /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; the web build takes it from the system's package")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${OSTREL_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${OSTREL_WEB_HEADERS}
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${OSTREL_WEB_HEADERS})
endforeach()

set(BULLET_INCLUDE_DIRS ${OSTREL_WEB_PREFIX}/include/bullet)
set(BULLET_LIBRARIES ${OSTREL_WEB_PREFIX}/lib/libBulletDynamics.a ${OSTREL_WEB_PREFIX}/lib/libBulletCollision.a
  ${OSTREL_WEB_PREFIX}/lib/libLinearMath.a)
# Searched before the compiler's own SDL headers (of an older SDL), hence
# not a system folder: <SDL.h> and <SDL2/SDL.h> both find this SDL.
add_library(ostrel_web_sdl2 INTERFACE)
target_include_directories(ostrel_web_sdl2 INTERFACE ${OSTREL_WEB_PREFIX}/include/SDL2 ${OSTREL_WEB_PREFIX}/include)
target_link_libraries(ostrel_web_sdl2 INTERFACE ${OSTREL_WEB_PREFIX}/lib/libSDL2.a)
add_library(SDL2::SDL2 ALIAS ostrel_web_sdl2)
set(OSTREL_GL_LIBRARIES "")


# The game reports bad content and save text through exceptions it catches.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its standard library has coroutines only as <experimental/coroutine>
# (engine/routines/Coroutine.h), which the compiler accepts with a notice.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The glTF reader: the system's header, its code compiled here once.
if(NOT EXISTS /usr/include/tiny_gltf.h)
  message(FATAL_ERROR "/usr/include/tiny_gltf.h is missing (libtinygltf-dev)")
endif()
file(CREATE_LINK /usr/include/tiny_gltf.h ${OSTREL_WEB_HEADERS}/tiny_gltf.h SYMBOLIC)
add_library(ostrel_web_tinygltf STATIC ${CMAKE_SOURCE_DIR}/web/TinyGltf.cpp)
target_include_directories(ostrel_web_tinygltf SYSTEM PUBLIC ${OSTREL_WEB_HEADERS})
target_link_libraries(ostrel_web_tinygltf PUBLIC nlohmann_json::nlohmann_json)
target_compile_definitions(ostrel_web_tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
  TINYGLTF_NO_EXTERNAL_IMAGE)
add_library(TinyGLTF::TinyGLTF ALIAS ostrel_web_tinygltf)
