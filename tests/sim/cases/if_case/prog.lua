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

   signal( "a", BIT, INPUT )
   signal( "b", BIT, INPUT )

   -- Output variables:

   signal( "q", BIT, OUTPUT )

   -- Internal variables:

   signal( "m", INT, INTERN )
   signal( "s", INT, INTERN )
   signal( "k", INT, INTERN )

   -- Alias variables:


   -- Init values
   a = bit( 0 )
   b = bit( 0 )
   q = bit( 0 )
   m = int( 0 )
   s = int( 0 )
   k = int( 0 )
end

   -- User-defined functions

function simulate()
   POR.POL = HIGH
   POR.MODE = SINGLE_SHOT
   POR_delayed.POL = HIGH
   POR_delayed.MODE = SINGLE_SHOT

   if a and b then
      m = int( 1 )
   elseif a then
      m = int( 2 )
   else
   m = m
   end
   if a then
      q = bit(1)
   else
      q = bit(0)
   end
   s = int( ( s + int( 1 ) ) % int( 5 ) )
   if( s == int( 1 ) ) or ( s == int( 2 )) then
      k = int( 10 )
   elseif( s == int( 3 )) then
      k = int( 30 )
   else
      k = int( 0 )
   end
end

