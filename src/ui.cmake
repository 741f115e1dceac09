# The application's one QML module, URI "Ornavel": a static library
# (ornavel_ui) with every QML file of the application and the C++ classes
# behind the screens (QML_ELEMENT). Included from src/CMakeLists.txt when the
# application is built.
#
# To add a screen, add its files to the lists of its family below (create the
# two lists for a new family and add them to the qt_add_qml_module call).
# Paths are relative to src/. Every QML file reaches the others with
# `import Ornavel`; it is served at qrc:/qt/qml/Ornavel/<path>.

# ---- Shell: main window and shared pieces ----
set(ORNAVEL_APP_QML
  app/Main.qml
  app/EmptyScreen.qml
  app/ComponentGallery.qml
)

# ---- Screens, one pair of lists per family ----
set(ORNAVEL_SPLASH_QML screens/splash/SplashScreen.qml)
set(ORNAVEL_SPLASH_SOURCES screens/splash/splash_motion.h screens/splash/splash_controller.h screens/splash/splash_controller.cpp screens/splash/splash_services.cpp screens/splash/circular_image.h screens/splash/circular_image.cpp)
set(ORNAVEL_DASHBOARD_QML screens/dashboard/DashboardScreen.qml screens/dashboard/DashboardIcon.qml screens/dashboard/SectionHeading.qml screens/dashboard/StatCard.qml screens/dashboard/MaintenanceStatusCard.qml screens/dashboard/TypeChartCard.qml screens/dashboard/LegendItem.qml screens/dashboard/NavigationCard.qml screens/dashboard/Snackbar.qml)
set(ORNAVEL_DASHBOARD_SOURCES screens/dashboard/type_palette.h screens/dashboard/dashboard_figures.h screens/dashboard/dashboard_figures.cpp screens/dashboard/dashboard_stats.h screens/dashboard/dashboard_stats.cpp screens/dashboard/dashboard_stats_service.cpp screens/dashboard/pie_geometry.h screens/dashboard/pie_geometry.cpp screens/dashboard/type_pie_chart.h screens/dashboard/type_pie_chart.cpp screens/dashboard/dashboard_screenshots.h screens/dashboard/dashboard_screenshots.cpp)
set(ORNAVEL_ABOUT_QML screens/about/AboutDialog.qml)
set(ORNAVEL_ABOUT_SOURCES screens/about/half_circle.h screens/about/half_circle.cpp screens/about/maker_link.h screens/about/maker_link.cpp)
set(ORNAVEL_EQUIPEMENTS_QML)
set(ORNAVEL_EQUIPEMENTS_SOURCES)
set(ORNAVEL_PANNES_QML)
set(ORNAVEL_PANNES_SOURCES)
set(ORNAVEL_INTERVENTIONS_QML)
set(ORNAVEL_INTERVENTIONS_SOURCES)
set(ORNAVEL_COLLABORATEURS_QML)
set(ORNAVEL_COLLABORATEURS_SOURCES)
set(ORNAVEL_PLANNING_QML)
set(ORNAVEL_PLANNING_SOURCES)
set(ORNAVEL_KANBAN_QML)
set(ORNAVEL_KANBAN_SOURCES)
set(ORNAVEL_SHOP_QML)
set(ORNAVEL_SHOP_SOURCES)

# ---- Pictures and animations from assets/, served at qrc:/assets/<name> ----
set(ORNAVEL_ASSETS assets/logo2_1024.jpg assets/blob_lottie.json assets/Lunod-portrait-petit-Alpha.png)

set(_ornavel_qml
  ${ORNAVEL_APP_QML}
  ${ORNAVEL_SPLASH_QML} ${ORNAVEL_DASHBOARD_QML} ${ORNAVEL_ABOUT_QML}
  ${ORNAVEL_EQUIPEMENTS_QML} ${ORNAVEL_PANNES_QML} ${ORNAVEL_INTERVENTIONS_QML}
  ${ORNAVEL_COLLABORATEURS_QML} ${ORNAVEL_PLANNING_QML} ${ORNAVEL_KANBAN_QML}
  ${ORNAVEL_SHOP_QML}
)
set(_ornavel_sources
  ${ORNAVEL_SPLASH_SOURCES} ${ORNAVEL_DASHBOARD_SOURCES} ${ORNAVEL_ABOUT_SOURCES}
  ${ORNAVEL_EQUIPEMENTS_SOURCES} ${ORNAVEL_PANNES_SOURCES} ${ORNAVEL_INTERVENTIONS_SOURCES}
  ${ORNAVEL_COLLABORATEURS_SOURCES} ${ORNAVEL_PLANNING_SOURCES} ${ORNAVEL_KANBAN_SOURCES}
  ${ORNAVEL_SHOP_SOURCES}
)

qt_add_library(ornavel_ui STATIC)
qt_add_qml_module(ornavel_ui
  URI Ornavel
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/qml/Ornavel"
  # `import Ornavel` brings the shared components (Ornavel.Components) too.
  IMPORTS Ornavel.Components
  QML_FILES ${_ornavel_qml}
  SOURCES ${_ornavel_sources}
)
if(ORNAVEL_ASSETS)
  list(TRANSFORM ORNAVEL_ASSETS PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE _ornavel_asset_files)
  qt_add_resources(ornavel_ui ornavel_assets
    PREFIX /
    BASE "${PROJECT_SOURCE_DIR}"
    FILES ${_ornavel_asset_files}
  )
endif()
target_include_directories(ornavel_ui PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_include_directories(ornavel_ui PRIVATE screens/splash screens/dashboard screens/about)  # type registrations include headers by bare name
target_compile_definitions(ornavel_ui PRIVATE ORNAVEL_MAKER_NAME="${ORNAVEL_MAKER_NAME}" ORNAVEL_MAKER_URL="${ORNAVEL_MAKER_URL}" ORNAVEL_MAKER_LINK_TEXT="${ORNAVEL_MAKER_LINK_TEXT}")
target_link_libraries(ornavel_ui PUBLIC
  Qt6::Quick Qt6::QuickControls2 Qt6::Qml ornavel_theme QCoro6::Core
  ornavel_components ornavel_componentsplugin
)
# Libraries the screens build on, linked as soon as they exist.
foreach(_lib ornavel_models ornavel_services ornavel_data_sources)
  if(TARGET ${_lib})
    target_link_libraries(ornavel_ui PUBLIC ${_lib})
  endif()
endforeach()
