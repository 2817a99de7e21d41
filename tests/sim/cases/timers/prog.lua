-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Code
-- Destination PLC: KQ3

function init( delta, time )
   -- Simulation time, time delta etc:

   min, sec, ms, us, ns = set_simulation_delta( delta )
   -- Simulation time in seconds for offline simulation
   -- Has no effect on the online simulation

   set_simulation_time( time )
   -- System input variables (clock, reset):

   signal( "appclk", TIMER, SYSTEM )
   appclk = timer( 500 * ns )

   signal( "POR", TIMER, SYSTEM )
   POR = timer( 10 * ns )

   signal( "POR_delayed", TIMER, SYSTEM )
   POR_delayed = timer( 100 * ns )


   -- Input variables:

   signal( "en", BIT, INPUT )
   signal( "rs", BIT, INPUT )

   -- Output variables:

   signal( "lamp", BIT, OUTPUT )

   -- Internal variables:

   signal( "v6", DINT, INTERN )
   signal( "t1", TIMER, INTERN )
   t1 = timer( 50 * ns )
   signal( "t2", TIMER, INTERN )
   t2 = timer( 50 * ns )
   signal( "t3", TIMER, INTERN )
   t3 = timer( 50 * ns )
   signal( "t4", TIMER, INTERN )
   t4 = timer( 50 * ns )
   signal( "t5", TIMER, INTERN )
   t5 = timer( 50 * ns )
   signal( "t6", TIMER, INTERN )
   t6 = timer( 50 * ns )

   -- Alias variables:


   -- Init values
   en = bit( 0 )
   rs = bit( 0 )
   lamp = bit( 0 )
   v6 = dint( 1 )
end

   -- User-defined functions

function simulate()
   POR.POL = HIGH
   POR.MODE = SINGLE_SHOT
   POR_delayed.POL = HIGH
   POR_delayed.MODE = SINGLE_SHOT

   lamp = bit( t1 )
   t1.MODE = SINGLE_SHOT
   t1.POL = HIGH
   t1.ENABLE = en
   t1.RESET = rs
   t2.MODE = SINGLE_SHOT_SE
   t2.POL = HIGH
   t2.ENABLE = en
   t2.RESET = rs
   t3.MODE = CONT
   t3.POL = HIGH
   t3.ENABLE = en
   t3.RESET = rs
   t3.PAUSE = 30 * ns
   t4.MODE = CONT_SE
   t4.POL = HIGH
   t4.ENABLE = en
   t4.RESET = rs
   t4.PAUSE = 30 * ns
   t5.MODE = SINGLE_SHOT
   t5.POL = LOW
   t5.ENABLE = en
   t5.RESET = rs
   t6.MODE = SINGLE_SHOT
   t6.POL = HIGH
   t6.ENABLE = en
   t6.RESET = bit( 0 )
   t6.VAL = v6
end

