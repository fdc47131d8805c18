vexel_test(raster_tests LIBS raster DIRS lib/raster)
